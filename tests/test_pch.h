#pragma once
// Precompiled headers of the test programs: the tree's own and the test frameworks', which every
// test source includes.
#include "pch.h"

#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
