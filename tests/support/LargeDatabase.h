#pragma once
#include <QString>

// A label database as the program makes it, upgraded, with `equipment` equipment ("Rack 1" ...),
// six signals and `labels` cables between the equipment at random ends (from `seed`), their
// adjacency built.  False when a step failed.
bool MakeSampleDatabase(const QString& file, int labels, unsigned seed, int equipment = 24);

// A database of 20,000 cables over 300 equipment, as a busy installation holds them, made once for
// the test program and copied to `file` for each test that asks for it.
constexpr int kLargeLabels = 20000;
constexpr int kLargeEquipment = 300;
bool CopyLargeDatabase(const QString& file);
