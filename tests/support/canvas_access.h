// Private state of the canvas and its line layers for GPU tests, and the vertices of a layer.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "gui/app/GraphicsWindow.h"
#include "gui/app/GraphicsWindowLayers.h"
#include "sre/LineContainer.h"

namespace aem {
struct GraphicsWindowTestAccess {
  static sre::LineContainer& model(GraphicsWindow& g) { return g.m_layers->model; }
  static sre::LineContainer& store(GraphicsWindow& g) { return g.m_layers->store; }
  // How often the store's lines were built.
  static long storeBuilds(const GraphicsWindow& g) { return g.m_storeBuilds; }
  // The store's image: how often it was drawn, its size; off, the lines are drawn directly.
  static long storeImageRedraws(const GraphicsWindow& g) { return g.m_layers->storeImage.redraws(); }
  static glm::ivec2 storeImageSize(const GraphicsWindow& g) { return g.m_layers->storeImage.size(); }
  static void setStoreImage(GraphicsWindow& g, bool on) { g.m_storeImageEnabled = on; }
  // The clock the zoom's settle reads (seconds); empty: the steady clock.
  static void setClock(GraphicsWindow& g, std::function<double()> clock) {
    g.m_clock = std::move(clock);
  }
  static sre::LineContainer& coreLayout(GraphicsWindow& g) { return g.m_layers->coreLayout; }
  static sre::LineContainer& trace(GraphicsWindow& g) { return g.m_layers->trace; }
  static sre::LineContainer& section(GraphicsWindow& g) { return g.m_layers->section; }
  static std::vector<std::shared_ptr<sre::LineContainer>>& contours(GraphicsWindow& g) {
    return g.m_contourLayers;
  }
  static bool contourRoute(const GraphicsWindow& g) { return g.m_contourRoute; }
  static int penColour(const GraphicsWindow& g) { return g.m_pen.m_color.m_iColor; }
};
}  // namespace aem

namespace sre {
struct LineContainerTestAccess {
  static const std::vector<Color>& colours(const LineContainer& c) { return c.m_colors; }
  static const std::vector<float>& widths(const LineContainer& c) { return c.m_lineWidths; }
  static const std::vector<std::vector<glm::vec3>>& slots(const LineContainer& c) {
    return c.m_vertices;
  }
};
}  // namespace sre

using Layers = aem::GraphicsWindowTestAccess;
using Lines = sre::LineContainerTestAccess;

// Every vertex of a layer, group by group.
inline std::vector<glm::vec3> verticesOf(const sre::LineContainer& c) {
  std::vector<glm::vec3> all;
  for (std::size_t i = 0; i < Lines::colours(c).size(); ++i)
    all.insert(all.end(), Lines::slots(c)[i].begin(), Lines::slots(c)[i].end());
  return all;
}

// What the store and the tool drew in the last frame: the store's lines, then the model layer's.
inline std::vector<glm::vec3> modelVerticesOf(aem::GraphicsWindow& g) {
  std::vector<glm::vec3> all = verticesOf(Layers::store(g));
  const std::vector<glm::vec3> own = verticesOf(Layers::model(g));
  all.insert(all.end(), own.begin(), own.end());
  return all;
}
