// The windows that send the format messages (editing/FormatProtocol.h): the
// toolbars that hold the format boxes. The controller answers a message only
// when the window named in its header belongs to this thread and is one of
// these, and it reads the record by the size that window says it sends; the
// memory behind the header is never probed.
#pragma once

#include <windows.h>

#include <cstddef>

class IFormatSender {
public:
    virtual ~IFormatSender() = default;
    // The size of the whole message (header and record) that the window
    // sends with nCode; 0 for a code it never sends.
    virtual size_t GetSentFormatMessageSize(UINT nCode) const = 0;
};

// Whether the message comes from a format sender of this thread that sends
// the code's whole record, so that the controller may read (and, for the
// requests, fill) GetFormatMessageSize(code) bytes of it.
BOOL IsFormatMessageFromSender(const NMHDR* pHeader);
