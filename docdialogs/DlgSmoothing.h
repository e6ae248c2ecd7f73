#pragma once

#include "document/DocumentView.h"

#include <QDialog>

class COrvaneDoc;
class QLabel;
class QSlider;

// "Data smoothing" (modeless): the weights W1 (adjacent points) and W2 (two points out) of the
// smoothed average line of the displayed axis and error type. Each movement goes straight into
// the document; the sliders follow the document's display. Sliders are named "w1" and "w2".
class CDlgSmoothing : public QDialog, public CDocumentView {
    Q_OBJECT
public:
    CDlgSmoothing(COrvaneDoc& doc, QWidget* parent = nullptr);
    ~CDlgSmoothing() override;

    // Reads both weights of the displayed axis and error type.
    void Load();
    void OnUpdate(CDocumentView* sender, int hint) override;

private:
    void OnMoved(int k, int value);

    COrvaneDoc& m_doc;
    QSlider* m_w1;
    QSlider* m_w2;
    QLabel* m_w1Value;
    QLabel* m_w2Value;
};
