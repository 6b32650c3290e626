#pragma once

#include <QString>
#include <string>
#include <vector>

// Every window the production registry holds, by its Frm_ name, for tests
// that go through all of them in both languages.
std::vector<QString> registered_window_names();

// A GoogleTest name for a window in a language: letters, digits and
// underscores ("Frm_5281Geraetedatenlesen_German").
std::string window_test_name(const QString& window, int language);
