// The frame window's tab: an owner-drawn button on the main view, against the frame's edge,
// that carries the frame's title in bold (written sideways on the left and right edges, reading
// upwards on the left and downwards on the right). Clicking it brings the frame back.
#pragma once

#include <string>

#include "bridge/FrameOptions.h"
#include "framework/CButton.h"
#include "platform/Gdi.h"

namespace zr {

class CFrameDialog;

class CFrameButton : public CButton {
public:
    // The control id of the tab on the main view.
    static constexpr UINT kTabId = 1200;
    // The angle the caption is turned by on the right edge (negated on the left): this
    // constant, not a quarter turn to full precision.
    static constexpr double kSidewaysAngle = 1.570795;

    // Creates the tab on the main view, measures the caption in the tab's bold font and places
    // and shows the tab on top of its siblings against the frame's edge.
    CFrameButton(const FrameOptions& options, CFrameDialog* frame);
    // Deletes the font.
    ~CFrameButton() override;
    CFrameButton(const CFrameButton&) = delete;
    CFrameButton& operator=(const CFrameButton&) = delete;

    // Three raised edges (the one against the screen edge left open), then the caption centred
    // in the item, turned to the tab's angle by the world transform.
    void DrawItem(DRAWITEMSTRUCT* item) override;

    FramePosition position() const { return m_position; }
    const std::string& caption() const { return m_caption; }

    inline static const CRuntimeClass runtimeClass{"CFrameButton", &CButton::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }

protected:
    // Hides the tab and shows the frame; the click goes no further.
    void OnLButtonDown(UINT flags, POINT point);

    static constexpr AFX_MSGMAP_ENTRY messageEntries[] = {
        ON_WM_LBUTTONDOWN<&CFrameButton::OnLButtonDown>(),
    };

public:
    static constexpr AFX_MSGMAP messageMap{&CButton::messageMap, messageEntries};
    const AFX_MSGMAP* GetMessageMap() const override { return &messageMap; }

private:
    FramePosition m_position;
    std::string m_caption;
    CFrameDialog* m_frame;  // not owned: the frame owns the tab
    HFONT m_font = nullptr;
};

}  // namespace zr
