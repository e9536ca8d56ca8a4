// The general pasteboard on Qt: the clipboard (not the X11 selection) carries fragments as
// OvBufferSnipplet entries and plain text as QMimeData text.
#include "toolkit/qt/qt_pasteboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include "foundation/buffer_iterator.h"
#include "foundation/runtime.h"
#include "toolkit/pasteboard.h"
#include "toolkit/qt/qt_native.h"

namespace {

// What this program last put on the clipboard; a put adds to it as long as the clipboard
// still shows it (no clear and no other program's write since).
QPointer<QMimeData> lastWritten;

/*
 * Null without an application object: there is no clipboard to use then.
 */
QClipboard* generalClipboard() {
    if (!ovQtHasGuiApplication()) return nullptr;
    return QGuiApplication::clipboard();
}

/*
 * The clipboard's content if this program wrote it and nobody replaced it since.
 */
const QMimeData* ownContent(QClipboard* clipboard) {
    const QMimeData* current = clipboard->mimeData(QClipboard::Clipboard);
    if (!current || current != lastWritten.data()) return nullptr;
    return current;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The holder.

OvBufferSnipplet::OvBufferSnipplet(OvBuffer* source)
    : buffer(ovNewBufferCopy(source, source->range.origin, source->range.length, false)) {}

/*
 * Qt drops clipboard entries whenever it likes, at the latest with the application object;
 * once the runtime has stopped its pools are gone with the buffer in them, so there is
 * nothing left to release.
 */
OvBufferSnipplet::~OvBufferSnipplet() {
    if (ovGetRuntime()) ovRelease(buffer);
}

QString OvBufferSnipplet::snippletType() {
    return QString::fromLatin1(OV_PASTEBOARD_SNIPPLET_TYPE);
}

QStringList OvBufferSnipplet::formats() const {
    QStringList list = QMimeData::formats();
    list.prepend(snippletType());
    return list;
}

bool OvBufferSnipplet::hasFormat(const QString& mimeType) const {
    return mimeType == snippletType() || QMimeData::hasFormat(mimeType);
}

/*
 * The bytes are made only when someone asks (another program may never do), as one fresh
 * array each time: the buffer's bytes exactly, no header or length.
 */
QVariant OvBufferSnipplet::retrieveData(const QString& mimeType, QMetaType type) const {
    if (mimeType != snippletType()) return QMimeData::retrieveData(mimeType, type);
    QByteArray bytes(static_cast<qsizetype>(ovGetBufferLength(buffer)), Qt::Uninitialized);
    ovCopyBufferBytes(buffer, bytes.data());
    return QVariant(bytes);
}

// ---------------------------------------------------------------------------------------
// Writing.

void ovClearPasteboard() {
    QClipboard* clipboard = generalClipboard();
    if (!clipboard) return;
    clipboard->clear(QClipboard::Clipboard);
    lastWritten = nullptr;
}

/*
 * A clipboard entry holds one datum per type, so adding to what this program wrote means a
 * new entry with the earlier data carried over; an earlier fragment gives way to the new one.
 * Content of other programs is never carried over (it would have to be fetched first).
 */
void ovPutPasteboardBuffer(OvBuffer* buffer) {
    QClipboard* clipboard = generalClipboard();
    if (!clipboard) return;
    auto* snipplet = new OvBufferSnipplet(buffer);
    if (const QMimeData* earlier = ownContent(clipboard)) {
        const QString type = OvBufferSnipplet::snippletType();
        for (const QString& format : earlier->formats())
            if (format != type) snipplet->setData(format, earlier->data(format));
    }
    clipboard->setMimeData(snipplet, QClipboard::Clipboard);
    lastWritten = snipplet;
}

void ovFinishPasteboardWrite() {}

void ovPutPasteboardString(const OvString* string) {
    QClipboard* clipboard = generalClipboard();
    if (!clipboard) return;
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(ovGetStringUTF8Pointer(string)));
    clipboard->setMimeData(data, QClipboard::Clipboard);
    lastWritten = data;
}

// ---------------------------------------------------------------------------------------
// Reading.

/*
 * The pasted bytes are not checked here (the fragment reader reports what it cannot read),
 * only bounded: above the limit no copy is made and the paste finds no fragment. The buffer
 * over the clipboard's array lives only until the private copy is made.
 */
OvBuffer* ovNewBufferFromPasteboard() {
    QClipboard* clipboard = generalClipboard();
    if (!clipboard) return nullptr;
    const QMimeData* content = clipboard->mimeData(QClipboard::Clipboard);
    const QString type = OvBufferSnipplet::snippletType();
    if (!content || !content->hasFormat(type)) return nullptr;
    const QByteArray bytes = content->data(type);
    int64_t length = static_cast<int64_t>(bytes.size());
    if (length > OV_PASTEBOARD_FRAGMENT_LIMIT) return nullptr;
    OvBuffer* view = ovNewBufferWithConstData(bytes.constData(), length);
    OvOnFailure dropView{[&] { ovRelease(view); }};
    OvBuffer* copy = ovNewBufferCopy(view, view->range.origin, length, false);
    ovRelease(view);
    return copy;
}

/*
 * Text ends at its first NUL, as a C string would. The length in UTF-16 units is a lower
 * bound of the UTF-8 length, so an oversized text is refused before it is converted.
 */
OvString* ovNewStringFromPasteboard() {
    QClipboard* clipboard = generalClipboard();
    if (!clipboard) return ovNewString();
    const QMimeData* content = clipboard->mimeData(QClipboard::Clipboard);
    if (!content || !content->hasText()) return ovNewString();
    const QString text = content->text();
    if (static_cast<int64_t>(text.size()) > OV_PASTEBOARD_TEXT_LIMIT) return ovNewString();
    const QByteArray utf8 = text.toUtf8();
    if (static_cast<int64_t>(utf8.size()) > OV_PASTEBOARD_TEXT_LIMIT) return ovNewString();
    return ovNewStringWithFormat("%s", utf8.constData());
}
