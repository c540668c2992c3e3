#pragma once
// A screen's model over fresh services on a fake server with a signed-in session, and what it told the
// player; the model tests derive their fixtures from it.

#include "support/FakeServer.h"
#include "support/FeedbackRecorder.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>

template <typename Model> class ModelFixture : public ::testing::Test
{
protected:
    void SetUp() override { services->session().saveToken("tok-1", "Token"); }

    // Makes the model under test from these arguments, in place of the one before, and listens to it.
    template <typename... Arguments> Model &makeModel(Arguments &&...arguments)
    {
        model = std::make_unique<Model>(std::forward<Arguments>(arguments)...);
        told.listenTo(model.get());
        return *model;
    }

    // Waits until the model waits no more; false when it never started or never ended.
    bool settled() const
    {
        return !told.loading.isEmpty() && waitUntil([this] { return !model->isLoading(); });
    }

    FakeServer server;
    TestServices services{server.baseUrl()};
    std::unique_ptr<Model> model;
    FeedbackRecorder told;
};
