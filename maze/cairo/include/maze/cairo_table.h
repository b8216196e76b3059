// The cairo formats' entries in the format table.
#pragma once

namespace maze {

// Adds pdf and png to the format table, after the core's wmf and svg, in
// the order --format lists them, and registers the mask makers (PNG files
// and words); once, however often it is called. Every program that links
// maze/cairo calls it before it reads the table.
void RegisterCairoFormats();

}  // namespace maze
