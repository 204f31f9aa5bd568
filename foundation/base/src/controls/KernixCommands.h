#pragma once

// Registers the icons of the shared editing commands with DImageManager.
void KernixRegisterCommandImages();
