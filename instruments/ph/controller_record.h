#pragma once

#include "instruments/ph/controller_fields.h"

#include <QString>
#include <QtGlobal>
#include <map>
#include <optional>
#include <span>

// The V6172's layout of a curve table file's parameter block: elements 0 to
// 54, each the scaled integer of one parameter as it is written to the
// controller, the packed ranges as separate minimum and maximum elements.
// Elements 55 to 100 are not the controller's.
namespace v6172 {

constexpr int kRecordElements = 55;

// The window's values by parameter number: the 52 written parameters, the
// packed ranges packed.
using Values = std::map<int, qint32>;

// Elements 0 to 54 of the values.
void values_to_record(const Values& values, std::span<qint32> params);
// The values of elements 0 to 54 (the ranges packed).
Values record_to_values(std::span<const qint32> params);

// Why a file's parameter block cannot go into the controller: it ends before
// element 54, or an element lies outside its field's entry bounds (the flag
// words beyond 16 and 19 bits, the sensor type beyond 16). Nothing when it
// fits. `count` is how many elements the file held.
std::optional<QString> record_refusal(std::span<const qint32> params, int count);

} // namespace v6172
