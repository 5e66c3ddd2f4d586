#include "DocumentRecovery.h"

#include "DocumentWindow.h"
#include "RecoveryStore.h"
#include "RichTextBox.h"

#include <QDateTime>
#include <QIODevice>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

namespace {

// One thread: the queue keeps the order of writes and removals.
QThreadPool& recoveryThread() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

// Writes what Save would write; a text its encoding cannot hold is kept as
// UTF-8, since Save would ask first.
bool writePlain(QIODevice& out, const TextContent& content, TextFileFormat format) {
    // Only Windows-1252 can lack a character: the text is looked at for it alone.
    if (format.encoding == TextFileFormat::Encoding::Windows1252 &&
        !format.canEncode(content.toString()))
        format.encoding = TextFileFormat::Encoding::Utf8;
    return content.write(out, format);
}

} // namespace

DocumentRecovery::DocumentRecovery(DocumentWindow* document)
    : QObject(document), document(document), timer(new QTimer(this)) {
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &DocumentRecovery::writeNow);
}

void DocumentRecovery::changed() {
    if (!store)
        return;
    if (!timer->isActive())
        pendingSince.start();
    const qint64 waited = pendingSince.elapsed();
    timer->start(int(std::clamp<qint64>(LongestWaitMs - waited, 0, PauseMs)));
}

void DocumentRecovery::writeNow() {
    timer->stop();
    if (!store || !store->started())
        return;
    if (!document->isChanged() || !copiesKept) {
        enqueueRemoval();
        return;
    }
    RecoveryStore::Entry entry;
    entry.id = store->idFor(document->Tag());
    entry.caption = document->caption();
    entry.path = document->isUntitled() ? QString() : entry.caption;
    entry.time = QDateTime::currentDateTimeUtc();
    RichTextBox* box = document->Text1;
    entry.rich = box->fileType() == RichTextBox::rtfRTF;
    // Rich text needs the text box's formats, which live on this thread.
    if (entry.rich)
        entry.bytes = box->rtfBytes();
    const TextContent snapshot = box->snapshot();
    const TextFileFormat format = box->fileFormat();
    const RecoveryStore* target = store;
    written = true;
    recoveryThread().start([target, entry, snapshot, format] {
        if (entry.rich)
            target->write(entry);
        else
            target->write(entry, [&](QIODevice& out) { return writePlain(out, snapshot, format); });
    });
}

void DocumentRecovery::discard() {
    timer->stop();
    if (store && written)
        enqueueRemoval();
}

bool DocumentRecovery::stopCopies() {
    if (!copiesKept)
        return false;
    copiesKept = false;
    timer->stop();
    if (store && written)
        enqueueRemoval();
    return true;
}

void DocumentRecovery::enqueueRemoval() {
    written = false;
    const QString id = store->idFor(document->Tag());
    const RecoveryStore* target = store;
    recoveryThread().start([target, id] { target->remove(id); });
}

void DocumentRecovery::waitForWrites() {
    recoveryThread().waitForDone();
}
