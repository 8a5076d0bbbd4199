// A shader with the values of its own uniforms: one table per kind of value keyed by the
// uniform's location, defaults for every uniform the shader declares, values set by name, all
// uploaded when the render pass binds it. Made by Shader::createMaterial. Colours are given in
// sRGB and stored linear.
#pragma once

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sre/Color.h"
#include "sre/Shader.h"

namespace sre {

class Texture;

class Material {
 public:
  // Switches the shader; values of uniforms both shaders declare alike carry over.
  void setShader(std::shared_ptr<Shader> shader);
  std::shared_ptr<Shader> getShader() const { return shader; }
  void setName(const std::string& name) { this->name = name; }
  const std::string& getName() const { return name; }

  bool set(std::string uniformName, float value);
  bool set(std::string uniformName, glm::mat4 value);
  bool set(std::string uniformName, glm::vec4 value);
  bool set(std::string uniformName, std::shared_ptr<std::vector<glm::mat3>> value);
  bool set(std::string uniformName, std::shared_ptr<std::vector<glm::mat4>> value);
  bool set(std::string uniformName, std::shared_ptr<Texture> value);
  // Stored as toLinear().
  bool set(std::string uniformName, Color value);

  bool setColor(const Color& color);
  Color getColor();
  bool setMetallicRoughness(glm::vec2 metallicRoughness);
  glm::vec2 getMetallicRoughness();
  bool setTexture(std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> getTexture();

  // Uploads every value; the shader must be bound already. Textures take units 0, 1, ... by
  // ascending location.
  void bind();

 private:
  explicit Material(std::shared_ptr<Shader> shader);
  Color getColorUniform(const std::string& uniformName);
  std::shared_ptr<Texture> getTextureUniform(const std::string& uniformName);

  std::shared_ptr<std::vector<Uniform>> uniformList;
  std::string name;
  std::shared_ptr<Shader> shader;
  std::map<int, std::shared_ptr<Texture>> textureValues;
  std::map<int, glm::vec4> vectorValues;
  std::map<int, glm::mat4> mat4Values;
  std::map<int, std::shared_ptr<std::vector<glm::mat4>>> mat4Arrays;
  std::map<int, std::shared_ptr<std::vector<glm::mat3>>> mat3Arrays;
  std::map<int, float> floatValues;

  friend class Shader;
};

}  // namespace sre
