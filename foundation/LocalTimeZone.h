#pragma once
// The program's local time zone, named once at start.
//
// Without TZ in its environment the C library looks at /etc/localtime again each time it turns a
// local date and time into a moment (a system call every time), and Qt turns every timestamp a
// statement returns into a local moment: some 2.5 microseconds a value, 40 ms for the items of a
// month's invoices. Naming the zone file as TZ (":/etc/localtime", the very zone the system
// uses) has it read once. A TZ already set is left as it is.
//
// This is the one place that sets it, called by a program's main before any thread starts: a
// library never changes the process's environment while it loads, when other threads may be
// reading it.

namespace zo {

// Call first in main, before anything reads a time and before any thread starts.
void NameLocalTimeZoneOnce();

} // namespace zo
