#pragma once
// The child widget of a window by its object name and type; fails the test when there is none.
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

template <class W>
W* Child(QWidget& parent, const QString& name)
{
    W* child = parent.findChild<W*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}
