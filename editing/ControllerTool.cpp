#include "editing/ControllerTool.h"

#include "editing/ControllerTools.h"
#include "editing/DiagramController.h"

CGesturePorts& CControllerTool::Ports() { return m_controller.Tools().ports; }
