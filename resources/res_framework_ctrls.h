// Resource ids of the framework's control wrappers.
#pragma once
