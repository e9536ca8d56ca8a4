// Stand-ins for the binary readers of versions 1 to 3 until their module is merged: they
// report the contents as unreadable. Delete this file when the binary readers arrive.
#include "document/file_head.h"
#include "document/reader_message.h"
#include "foundation/buffer_iterator.h"

void legacyReadVersion1(Document*, OvBufferIterator* iterator, OvList* messages) {
    readMessageAdd(messages, iterator->lineNumber, READ_MESSAGE_NO_CONTENTS, nullptr, true);
}

void legacyReadVersion2(Document*, OvBufferIterator* iterator, OvList* messages) {
    readMessageAdd(messages, iterator->lineNumber, READ_MESSAGE_NO_CONTENTS, nullptr, true);
}

void legacyReadVersion3(Document*, OvBufferIterator* iterator, OvList* messages) {
    readMessageAdd(messages, iterator->lineNumber, READ_MESSAGE_NO_CONTENTS, nullptr, true);
}
