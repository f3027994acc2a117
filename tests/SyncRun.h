#pragma once
// The sync run to its end from a test, in an event loop of the test's own.
#include "sync/Sync.h"

#include <QEventLoop>
#include <functional>

namespace syncrun {

using carddav::runToEnd;

// Told before each request of a sync; it may change the server meanwhile, or cancel.
using Progress = std::function<void(carddav::SyncJob &job, const QString &step, int done, int total)>;

// One sync, to its end: its summary, or its failure thrown.
inline carddav::SyncSummary runJob(store::Database &db, const QString &book,
                                   std::unique_ptr<carddav::CardDavClient> client,
                                   const carddav::SyncOptions &options = {}, const Progress &progress = {})
{
    carddav::SyncJob job(db, book, std::move(client), options);
    if (progress)
        QObject::connect(&job, &carddav::SyncJob::progress, &job,
                         [&job, &progress](const QString &step, int done, int total) { progress(job, step, done, total); });
    QEventLoop loop;
    QObject::connect(&job, &carddav::SyncJob::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.result();
}

} // namespace syncrun
