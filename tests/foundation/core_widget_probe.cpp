// Compiled only by the core_without_widgets suite against the logic targets, once per widget
// header (ZO_PROBE_HEADER); the suite expects every build of it to be refused.
#include ZO_PROBE_HEADER
