// CMessageBoxRecorder: answers every message box while it lives, keeping what
// each box would have shown, and puts back the hook it replaced.
#pragma once

#include <deque>
#include <vector>
#include "framework/MessageBox.h"
#include "framework/String.h"

class CMessageBoxRecorder {
public:
    struct Box {
        CString strText;
        UINT nType;
        UINT nIDHelp;
    };

    explicit CMessageBoxRecorder(int nAnswer = IDOK);
    ~CMessageBoxRecorder();
    CMessageBoxRecorder(const CMessageBoxRecorder&) = delete;
    CMessageBoxRecorder& operator=(const CMessageBoxRecorder&) = delete;

    // The answer of every later box.
    void SetAnswer(int nAnswer) { m_nAnswer = nAnswer; }
    // Answers for the next boxes, one each, before the standing answer.
    void QueueAnswer(int nAnswer) { m_queued.push_back(nAnswer); }

    const std::vector<Box>& GetBoxes() const { return m_boxes; }
    int GetCount() const { return static_cast<int>(m_boxes.size()); }
    CString GetLastText() const { return m_boxes.empty() ? CString() : m_boxes.back().strText; }
    void Clear() { m_boxes.clear(); }

private:
    int m_nAnswer;
    std::deque<int> m_queued;
    std::vector<Box> m_boxes;
    AfxMessageBoxHook m_previous;
};
