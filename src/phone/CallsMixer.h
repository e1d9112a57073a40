#pragma once
// What a call does to the sound around it, in pairs that are each safe to
// run again or alone: the playing source paused and resumed (through
// PlayerWasPlaying), the mixer switched to the call preset and back
// (through CallPresetSaved).
namespace dw {

// A volume still climbing back after the call before ends at once at its
// target. Then, when something plays that a call pauses: remembers the
// master volume in percent (VolumeRampTarget; skipped when "mastervolmap"
// names no mixer line, and when the climb had its target already) and
// issues "-PAUSE-".
void PausePlayerForCall();

// When the call paused something: the master volume to 0, the ramp back to
// VolumeRampTarget started, "-RESUME-". PlayerWasPlaying is false after.
void ResumePlayerAfterCall();

// Once per call, when the presets folder holds the call preset: the present
// audio settings saved as CALLTMP.pst, then the call preset's mixer part set.
void ApplyCallMixerPreset();

// Once per call, after ApplyCallMixerPreset: the mixer part of CALLTMP.pst
// set back.
void RestoreCallMixerPreset();

}  // namespace dw
