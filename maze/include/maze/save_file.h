// The file layer's side of the run: sinks that are files, and the run into
// the file system. A build without files (the web page) leaves this out and
// runs RunMazesInto (run.h) with documents of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "maze/moment.h"
#include "maze/replace.h"
#include "maze/run.h"
#include "maze/sink.h"

namespace maze {

// The file of that name, as OutputFile opens it, replacing one already there:
// throws EFCreateError when it cannot be created.
std::unique_ptr<Sink> OpenFile(const std::string& fileName);
// Files opened so, a file already there replaced or refused as replace says;
// made, when given, is told each file's name once it is in place.
Opener FileOpener(Replace replace, std::function<void(const std::string& fileName)> made = {});

// RunMazesThrough into the file system: every file opened through the
// environment's opener when it has one, else as a file, replaced or refused
// as settings.replace says; with Replace::No a run whose files are already
// there, any one of them, fails with the create error before it writes
// anything.
void RunMazes(const RunSettings& settings, const std::string& outputFolder, const Moment& moment,
              const RunEnvironment& environment = {});

// Carves count mazes of height rows and width columns and saves each as a
// metafile with the wall colour: RunMazes with these settings and every
// other one at its default.
void CreateMazes(int width, int height, int count, std::uint32_t wallColour, const std::string& outputFolder,
                 const Moment& moment, const RunEnvironment& environment = {});

}  // namespace maze
