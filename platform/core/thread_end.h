// What a thread created by the layer gives back as it ends, before its end becomes visible: once
// its exit code says it has ended, it holds nothing any more, and nothing of it runs afterwards
// that the process's exit could meet.
#pragma once

// Adds a release that every thread created by CreateThread runs as its last act of its own, on
// both ways out (its entry returned, or a forced end unwound it). Safe points are inert by then.
// Adding the same release again changes nothing; there is room for a handful.
void ReleaseAtEveryThreadEnd(void (*release)());
