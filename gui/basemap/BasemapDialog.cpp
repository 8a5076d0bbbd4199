// The "Transform Basemap" window: the scale factor and translation of the basemap, and a
// calculator that derives them from the current and desired coordinates of two points.
#include <imgui.h>

#include <cfloat>

#include "gui/dialogs/ImGuiMisc.h"
#include "gui/app/OrvikView.h"
#include "gui/basemap/BasemapState.h"

namespace aem {

namespace {

// Exponent form keeps seven decimals at any magnitude, so 1234567 shows as 1.2345670e+06, and the
// fields read like the calculated results.
constexpr const char* kNumber = "%11.7le";
constexpr float kFieldWidth = 15.7f;

// The lines are broken by hand because TextUnformatted does not wrap and the window's width is
// capped. By the rule they give, a factor of 2 and a translation of 5 take x = 100 to 205, not to
// 210.
constexpr const char* kNote[] = {
    "Note: the scale factor and trans-",      "lation do not operate independently:",
    "the original coordinates are multi-",    "plied by the scale factor before",
    "the translation is added. If you",       "apply this transformation to the",
    "basemap '.pgw' file, you will need",     "to multiply the upper-left coordinate",
    "by the scale factor before adding the",  "translation."};

// Two fields on one line, each of the field width.
void pair(const char* a, float* va, const char* b, float* vb) {
  ImGui::PushItemWidth(ImGuiScaledWidth(kFieldWidth));
  // Zero steps leave out the plus and minus buttons, so the whole item width is for the number.
  ImGui::InputFloat(a, va, 0.0f, 0.0f, kNumber);
  ImGui::SameLine();
  ImGui::InputFloat(b, vb, 0.0f, 0.0f, kNumber);
  ImGui::PopItemWidth();
}

}  // namespace

// The calculator comes before the fields and the buttons, so a copied fit already stands in
// m_basemapScale and the translation when Apply or OK is handled in the same frame. m_basemap must
// point to a state whenever the window is drawn uncollapsed.
void OrvikView::ShowTransformBasemap() {
  ImGuiPlaceBesideToolkit(m_transformBasemapReposition);
  const ImGuiStyle& style = ImGui::GetStyle();
  const float labelled = ImGuiScaledWidth(kFieldWidth) + style.ItemInnerSpacing.x +
                         ImGui::CalcTextSize("x1p").x;
  const float width = 2.0f * labelled + style.ItemSpacing.x + 2.0f * style.WindowPadding.x;
  // The cap is the width of two labelled fields side by side, so the automatic resize cannot widen
  // the window for a longer text; FLT_MAX leaves the height free.
  ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(width, FLT_MAX));
  if (!ImGui::Begin("Transform Basemap", &m_showTransformBasemap,
                    ImGuiWindowFlags_AlwaysAutoResize)) {
    // ImGui needs End for each Begin, also when Begin returns false for a collapsed window.
    ImGui::End();
    return;
  }

  ImGui::Checkbox("Calculate Transformation from Points", &m_calculateBasemapTransform);
  if (m_calculateBasemapTransform) {
    BasemapPoints& p = m_basemapPoints;
    ImGui::TextUnformatted("Point 1 current map coordinates:");
    pair("x1 ", &p.x1, "y1 ", &p.y1);
    ImGui::TextUnformatted("Point 1 desired map coordinates:");
    pair("x1p", &p.x1p, "y1p", &p.y1p);
    ImGui::TextUnformatted("Point 2 current map coordinates:");
    pair("x2 ", &p.x2, "y2 ", &p.y2);
    ImGui::TextUnformatted("Point 2 desired map coordinates:");
    pair("x2p", &p.x2p, "y2p", &p.y2p);

    // Points that share an x or a y give no transform: nothing is shown or copied.
    m_basemapFit = FitBasemapTransform(p);
    ImGui::TextUnformatted("Calculated Scale Factor:");
    if (m_basemapFit)
      ImGui::Text("%11.7e", m_basemapFit->s);
    else
      ImGui::TextUnformatted("none (x1 = x2 or y1 = y2)");
    ImGui::TextUnformatted("Calculated Translation:");
    if (m_basemapFit) ImGui::Text("%11.7e, %11.7e", m_basemapFit->tx, m_basemapFit->ty);
    ImGui::Checkbox("Copy calculated values to transform", &m_copyBasemapTransform);
    // While the box is ticked the copy repeats each frame, so numbers typed into the fields below
    // are replaced in the next one. Without a fit the last values stand and can be edited.
    if (m_copyBasemapTransform && m_basemapFit) {
      m_basemapScale = m_basemapFit->s;
      m_basemap->translation = glm::vec3(m_basemapFit->tx, m_basemapFit->ty, 0.0f);
    }
  }

  ImGui::Separator();
  ImGui::TextUnformatted("Scale Factor:");
  ImGui::PushItemWidth(ImGuiScaledWidth(kFieldWidth));
  ImGui::InputFloat("##ScaleFac", &m_basemapScale, 0.0f, 0.0f, kNumber);
  ImGui::PopItemWidth();
  ImGui::TextUnformatted("Translation:");
  pair("x", &m_basemap->translation.x, "y", &m_basemap->translation.y);
  m_basemap->translation.z = 0.0f;

  ImGui::Checkbox("Show note on transformation", &m_showBasemapNote);
  if (m_showBasemapNote)
    for (const char* line : kNote) ImGui::TextUnformatted(line);

  ImGui::Separator();
  const ImVec2 button = ImGuiButtonSize(3);
  if (ImGui::Button("Apply", button)) TransformBaseMapApply();
  ImGui::SameLine();
  if (ImGui::Button("OK", button)) {
    TransformBaseMapApply();
    m_showTransformBasemap = false;
  }
  ImGui::SameLine();
  // Close only skips TransformBaseMapApply: values already typed or copied stay in the members.
  if (ImGui::Button("Close", button)) m_showTransformBasemap = false;
  ImGuiCloseOnEscape(&m_showTransformBasemap);
  ImGui::End();
}

}  // namespace aem
