// Dialog templates built in memory for the dialog and property-sheet tests,
// so that they need no resources of their own.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

class CDialogTemplateBuilder {
public:
    // Controls by the system's class atoms.
    enum : WORD {
        Button = 0x0080,
        Edit = 0x0081,
        Static = 0x0082,
        ListBox = 0x0083,
        ScrollBar = 0x0084,
        ComboBox = 0x0085
    };

    CDialogTemplateBuilder(DWORD style, short cx, short cy, const char* title)
    {
        Align(4);
        AddDWord(style);
        AddDWord(0); // extended style
        AddWord(0);  // items, counted below
        AddWord(10); // x
        AddWord(10); // y
        AddWord(static_cast<WORD>(cx));
        AddWord(static_cast<WORD>(cy));
        AddWord(0); // no menu
        AddWord(0); // the system's dialog class
        AddString(title);
    }

    CDialogTemplateBuilder& Add(WORD atom, WORD id, DWORD style, short x, short y, short cx, short cy,
                                const char* text = "")
    {
        return AddClass(id, style, x, y, cx, cy, text, [&] {
            AddWord(0xFFFF);
            AddWord(atom);
        });
    }

    // A control of a class registered by name (a trackbar).
    CDialogTemplateBuilder& AddNamed(const char* className, WORD id, DWORD style, short x, short y, short cx, short cy)
    {
        return AddClass(id, style, x, y, cx, cy, "", [&] { AddString(className); });
    }

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    template <class F>
    CDialogTemplateBuilder& AddClass(WORD id, DWORD style, short x, short y, short cx, short cy, const char* text,
                                     F addClass)
    {
        Align(2);
        AddDWord(style | WS_CHILD | WS_VISIBLE);
        AddDWord(0);
        AddWord(static_cast<WORD>(x));
        AddWord(static_cast<WORD>(y));
        AddWord(static_cast<WORD>(cx));
        AddWord(static_cast<WORD>(cy));
        AddWord(id);
        addClass();
        AddString(text);
        AddWord(0); // no creation data
        ++m_words[4];
        return *this;
    }
    // Items start on a DWORD boundary: n counts WORDs.
    void Align(size_t n)
    {
        while (m_words.size() % n != 0)
            m_words.push_back(0);
    }
    void AddWord(WORD w) { m_words.push_back(w); }
    void AddDWord(DWORD d)
    {
        AddWord(LOWORD(d));
        AddWord(HIWORD(d));
    }
    void AddString(const char* s)
    {
        for (; *s != '\0'; ++s)
            AddWord(static_cast<WORD>(static_cast<unsigned char>(*s)));
        AddWord(0);
    }
    std::vector<WORD> m_words;
};
