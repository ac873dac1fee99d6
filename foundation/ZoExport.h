#pragma once
// Marks the extern "C" operations a deliverable offers to the others. Everything else is
// built with hidden visibility, so each deliverable keeps its own copy of the shared units.
#define ZO_EXPORT __attribute__((visibility("default")))
