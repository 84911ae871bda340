#pragma once

#include "equation/fields_view.h"

// A view that gives the four fields and shows nothing: for the tests that
// need a press's value, not what the window shows of it.
using TFieldsView = equation::TStoredFieldsView;
