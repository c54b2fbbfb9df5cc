/*
 * Keeps one unowned pointer per manager, null until installed, so an installed object must outlive
 * its use.
 */
#include "platform/pc/memory_managers.h"

namespace {
ExpandedMemory* expanded = nullptr;
ExtendedMemory* extended = nullptr;
}  // namespace

ExpandedMemory* ExpandedMemoryManager() { return expanded; }
void InstallExpandedMemory(ExpandedMemory* manager) { expanded = manager; }
ExtendedMemory* XmsDriver() { return extended; }
void InstallXmsDriver(ExtendedMemory* driver) { extended = driver; }
