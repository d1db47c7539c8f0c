#pragma once
// The common ground of the tests of the online functions: the windows' units started, an
// options object of its own (where the server settings live), a test server on 127.0.0.1.
#include "base/ExtDlg.h"
#include "base/FrmStatus.h"
#include "base/ModalForm.h"
#include "base/MyIniFile.h"
#include "base/Optionen.h"
#include "base/ServerSettings.h"
#include "controls/ControlsStart.h"

#include "TestHttpServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class TOnlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        StartControls();
        StartStatusWindowUnit();
        StartExtDlgUnit();
        OptionsIni = std::make_unique<TMyMemIniFile>(dir.filePath("TWK.opt"));
    }
    void TearDown() override
    {
        SetModalHook(nullptr);
        OptionsIni.reset();
    }

    QTemporaryDir dir;
    TTestHttpServer server;
};
