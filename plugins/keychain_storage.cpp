/*
 * Runs each storage call as a qtkeychain job. makeJob configures the job, finish starts it and
 * suspends until finished fires, and the caller then checks the job's error and throws through
 * fail for any outcome it does not accept. Each job is read after the await, so the code relies on
 * the job outliving that signal.
 */
#include "plugins/keychain_storage.h"

#include <qt6keychain/keychain.h>
#include <stdexcept>

#include <qcorosignal.h>

namespace zelto {

namespace {

template <typename JobType> JobType *makeJob(const QString &service, const QString &key)
{
    auto *job = new JobType(service);
    job->setInsecureFallback(false);
    // Auto-delete is why no code here ever deletes a job.
    job->setAutoDelete(true);
    job->setKey(key);
    return job;
}

// The job is still alive here: it deletes itself only after its finished signal returns.
QCoro::Task<void> finish(QKeychain::Job *job)
{
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}

[[noreturn]] void fail(const char *what, const QKeychain::Job &job)
{
    // The message names the operation and carries the keychain's own text, for example "secure
    // storage could not read: " followed by the job's error string; it propagates out of the
    // awaiting coroutine.
    throw std::runtime_error(std::string("secure storage could not ") + what + ": " + job.errorString().toStdString());
}

} // namespace

KeychainStorage::KeychainStorage(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainStorage::read(QString key)
{
    auto *job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await finish(job);
    // A missing entry is a normal empty result, not an error.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        fail("read", *job);
    co_return job->textData();
}

QCoro::Task<void> KeychainStorage::write(QString key, QString value)
{
    auto *job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await finish(job);
    if (job->error() != QKeychain::NoError)
        fail("write", *job);
}

QCoro::Task<void> KeychainStorage::remove(QString key)
{
    auto *job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await finish(job);
    // Removing a key that does not exist counts as success, so remove can be repeated safely.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fail("remove", *job);
}

} // namespace zelto
