// The fragment holder that the clipboard carries: a private copy of a buffer whose bytes are
// handed out, on request, under the private pasteboard type. Plain text that this program
// puts beside a fragment is kept by QMimeData itself.
#pragma once
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "foundation/buffer.h"

class OvBufferSnipplet : public QMimeData {
public:
    // Copies the buffer's whole range (ovNewBufferCopy), so the entry keeps its bytes when
    // the document changes.
    explicit OvBufferSnipplet(OvBuffer* buffer);
    ~OvBufferSnipplet() override; // releases the copy

    OvBuffer* getBuffer() const { return buffer; } // not retained for the caller

    // The private type first, then what QMimeData holds besides.
    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

    static QString snippletType(); // "ovlib.ovbuffer.snipplet"

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    OvBuffer* buffer; // owned
};
