// Resource ids of the framework folder.
#pragma once

// Texts of the framework's exceptions: file causes at AFX_IDP_FILE_NONE + cause,
// archive causes at AFX_IDP_ARCH_NONE + cause.
#define AFX_IDP_NO_ERROR_AVAILABLE 0xF190
#define AFX_IDS_MEMORY_EXCEPTION 0xF191
#define AFX_IDS_NOT_SUPPORTED_EXCEPTION 0xF192
#define AFX_IDS_RESOURCE_EXCEPTION 0xF193
#define AFX_IDS_UNNAMED_FILE 0xF194
#define AFX_IDP_FILE_NONE 0xF1A0
#define AFX_IDP_ARCH_NONE 0xF1B0
