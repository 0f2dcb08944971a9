#pragma once
#include "tools/WBDrawingTool.h"

#include <QtCore/QString>
#include <memory>

// Writes a line of text into the layer where the touch ended. The text is
// asked for once the touch ends; the tool does not wait for the answer. It
// is drawn in the process-wide text font at the settings' font size, in the
// primary colour (its own alpha; the transparency setting does not apply),
// with the touch point at the bottom-left of the first line. It works on the
// layer itself at the screen's scale: a layer already at that scale keeps
// every pixel outside the text.
//
// The layer is held weakly while the prompt is open: if it is gone by the
// time the user answers, nothing is drawn and nothing completes. Cancelling
// draws nothing and does not call the completion block.
class WBTextTool : public WBDrawingTool {
public:
    static inline const QString kPromptTitle = QStringLiteral("Text Tool");
    static inline const QString kPromptMessage = QStringLiteral("Enter the text to draw.");

    using WBDrawingTool::WBDrawingTool;

    bool doubleBufferDrawing() const override { return false; }
    void touchEnded(const Touch& touch) override;

    void promptForTextToolText();
    // Draws into the layer of the last stroke and calls the completion block.
    void drawTextAtPoint(const QString& text, QPointF point);

    QString styleString2; // the font name of the last text drawn
    QPointF lastPoint;    // where the last touch ended; the text's anchor

private:
    void drawTextAtPointInView(const QString& text, QPointF point, ImageView& view);

    // Lets an answer that arrives after the tool is gone see that it is.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
