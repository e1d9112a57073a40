#pragma once
// The video list videos.m3u in the cache folder: one full media path per
// line, in play order; line n is movie n of the built-in player. PlayVideos
// writes it anew (or adds to it) from a screen's browser list or from the
// video folder, and starts it.
#include <string>
#include <vector>

#include "shell/ScreenHandle.h"

namespace dw {

class TouchList;

// videos.m3u as it is on disk in any letter case, else where a new one goes.
std::string VideoListPath();

// The videos of folder, in name order without regard to case: names with a
// "." whose extension is one of types (any case), and "VIDEO_TS.IFO"; never
// a list file (".m3u"). Each is folder & its name. Empty when the folder
// cannot be read.
std::vector<std::string> VideoFolderList(const std::string& folder, const std::string& types);

// The browser list's files from the selected one to the end, then those
// before it (folders come first in the list and are not taken): the list
// starts at the selected file and wraps. ".." selected counts as item 1.
// Folders and list files (".m3u") are left out; each path is the list's
// folder & the item, spelt as the file is on disk.
std::vector<std::string> VideoBrowserList(TouchList& dl);

// Writes videos.m3u from the screen's browser list (or the video folder
// when it shows none), anew or, with append, after the lines it holds, in
// one atomic write; then plays it from its first line in the video form.
// A path holding a line break is left out with a warning; a list that
// cannot be written stays as it was, is logged, and nothing plays. While
// the video form is not loaded the list is only written: the video screen
// plays it when it is next entered. Answers the screen it was given.
ScreenHandle PlayVideos(ScreenHandle screen, bool append);

}  // namespace dw
