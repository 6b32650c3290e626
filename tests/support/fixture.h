#pragma once

#include "common/settings.h"
#include "support/recording_window_host.h"
#include "support/scripted_prompts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Base of every test that touches shared state: fresh shared values, scripted
// boxes, a recording window host and a settings file of its own. The link does
// not count the request's wire time (LinkTiming::request_wire_percent 0): the
// simulated lines carry characters at once.
class DyroTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedPrompts boxes;
    RecordingWindowHost host;
    QTemporaryDir dir;
    std::unique_ptr<Settings> store;
};
