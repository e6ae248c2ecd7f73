#pragma once

// A window that shows the document. The document tells every registered view what changed with
// an update hint (UpdateHints.h); the window layer implements it.
class CDocumentView {
public:
    virtual ~CDocumentView() = default;
    // sender: the view that caused the change, or null.
    virtual void OnUpdate(CDocumentView* sender, int hint) = 0;
};
