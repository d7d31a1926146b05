/*
 * Checks the in-memory secure storage and the process-wide registration of a storage. Each call
 * returns a task that awaitTask runs to completion before the next assertion.
 */
#include "settings/secure_store.h"

#include "common/task_wait.h"

#include <gtest/gtest.h>

using namespace zelto;
using zelto::testing::awaitTask;

namespace {

TEST(MemorySecureStorage, ReadsWhatWasWrittenUntilRemoved)
{
    MemorySecureStorage storage;
    EXPECT_EQ(awaitTask(storage.read(QStringLiteral("refresh"))), std::nullopt);
    awaitTask(storage.write(QStringLiteral("refresh"), QStringLiteral("r1")));
    awaitTask(storage.write(QStringLiteral("refresh"), QStringLiteral("r2")));
    // An empty string is a stored value and reads back as an empty QString, not nullopt, so an
    // absent key and an empty one stay distinct.
    awaitTask(storage.write(QStringLiteral("ext_local"), QString()));
    EXPECT_EQ(awaitTask(storage.read(QStringLiteral("refresh"))), QStringLiteral("r2"));
    EXPECT_EQ(awaitTask(storage.read(QStringLiteral("ext_local"))), QString());
    awaitTask(storage.remove(QStringLiteral("refresh")));
    // Removing a key that was never written is expected to complete without throwing.
    awaitTask(storage.remove(QStringLiteral("never_written")));
    EXPECT_EQ(awaitTask(storage.read(QStringLiteral("refresh"))), std::nullopt);
}

TEST(SecureStore, GivesTheRegisteredStorageAndRefusesWithoutOne)
{
    EXPECT_THROW(secureStore(), std::logic_error);
    auto storage = std::make_shared<MemorySecureStorage>();
    setSecureStore(storage);
    EXPECT_EQ(secureStore(), storage);
    setSecureStore(nullptr);
    EXPECT_THROW(secureStore(), std::logic_error);
}

} // namespace
