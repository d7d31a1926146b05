#pragma once

#include "service/zelto_api.h"
#include "common/task_wait.h"
#include "fakes/service/fake_service.h"
#include "support/json_read.h"

#include <gtest/gtest.h>

namespace zelto::testing {

// The client against the fake service, with one account that has signed in.
class ServiceTest : public ::testing::Test
{
protected:
    ServiceTest()
    {
        account = fake.addAccount("ayse", "ayse@example.com", "secret");
        tokens = fake.openSession(account);
    }

    // Runs a call that is expected to fail with ApiException and returns it.
    template <typename T> ApiException apiFailure(QCoro::Task<T> task)
    {
        try {
            awaitTask(std::move(task));
        } catch (const ApiException &failure) {
            return failure;
        }
        ADD_FAILURE() << "the call did not fail with ApiException";
        return ApiException({}, {}, -1);
    }

    FakeService fake;
    ZeltoApi api{fake.config()};
    qint64 account = 0;
    FakeService::SessionTokens tokens;
};

} // namespace zelto::testing
