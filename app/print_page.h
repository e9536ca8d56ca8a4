// The page the printer can mark, from the platform's shared print settings.
#pragma once

// The imageable page size in points; (0, 0) when there are no print settings.
void printGetImageableSize(double* width, double* height);
