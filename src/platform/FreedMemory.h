#pragma once

// Hands the memory that the program has freed back to the system. After a burst of work
// on several threads (a thousand files examined), the allocator keeps what was freed for
// later use, and the program's resident size stays at the burst's peak.
void returnFreedMemory();
