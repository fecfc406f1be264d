// CControllerScanner: the scanner session a diagram controller embeds. Every
// image the source transfers goes to the controller, which makes it the
// picture waiting to be placed; the session's other answers are its own
// (transfer every image, close the source when it asks).
#pragma once

#include "images/TwainSession.h"

class CDiagramController;

class CControllerScanner : public CTwainSession {
public:
    explicit CControllerScanner(CDiagramController& owner) : m_owner(owner) {}
    void OnImageReceived(HGLOBAL hDib, const TW_IMAGEINFO& info) override;

private:
    CDiagramController& m_owner;
};
