// The bindings chosen on the control settings pages, put into the actions.
#pragma once

// Copies KeyboardBindings and PadBindings into ActionInputs (counters untouched);
// called after every change of the binding tables.
void ApplyControlSettings();
