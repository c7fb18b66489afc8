#include <dime/Input.h>
#include <dime/Model.h>
#include <dime/sections/EntitiesSection.h>

#include "dxf_libraries.h"

namespace kavex {

LibraryReadResult ReadWithDime(const char* path) {
  LibraryReadResult result;
  dimeInput in;
  if (!in.setFile(path)) return result;
  dimeModel model;
  if (!model.read(&in)) return result;
  auto* entities = static_cast<dimeEntitiesSection*>(model.findSection("ENTITIES"));
  if (entities) result.entities = static_cast<std::size_t>(entities->getNumEntities());
  result.ok = true;
  return result;
}

}  // namespace kavex
