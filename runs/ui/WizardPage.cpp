/*
 * Stores the page caption; the sheet link stays null until SetSheet.
 */
#include "runs/ui/WizardPage.h"

CWizardPage::CWizardPage(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption) {}
