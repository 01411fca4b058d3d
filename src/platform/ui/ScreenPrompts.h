#pragma once

// Installs the prompts' screen: real message boxes, input boxes and the standard dialogs as the
// responder that SetPromptResponder(nullptr) restores, with each prompt and DoEvents inside a
// YieldScope.  Every program that shows windows calls it once its application object exists.
void InstallScreenPrompts();
