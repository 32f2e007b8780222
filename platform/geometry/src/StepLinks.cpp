#include "StepLinks.h"

#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <StepData_StepModel.hxx>

#include <algorithm>
#include <vector>

namespace kvgeom {

std::string CheckStepLinks(const Handle(StepData_StepModel)& model) {
  if (model.IsNull()) return {};
  const Interface_Graph graph(model, Standard_False);
  const int n = graph.Size();
  auto label = [&](int number) { return "#" + std::to_string(model->IdentLabel(graph.Entity(number))); };
  auto shareds = [&](int number) {
    std::vector<int> out;
    for (Interface_EntityIterator it = graph.Shareds(graph.Entity(number)); it.More(); it.Next())
      if (const int k = graph.EntityNumber(it.Value()); k > 0) out.push_back(k);
    return out;
  };
  // Depth first without recursion: state 1 while an entity is on the path,
  // 2 once its depth (the longest chain below it) is known.
  std::vector<char> state(static_cast<size_t>(n) + 1, 0);
  std::vector<int> depth(static_cast<size_t>(n) + 1, 0);
  struct Frame {
    int number;
    std::vector<int> next;
    size_t at = 0;
  };
  std::vector<Frame> path;
  for (int root = 1; root <= n; ++root) {
    if (state[root] != 0) continue;
    state[root] = 1;
    path.push_back({root, shareds(root)});
    while (!path.empty()) {
      Frame& top = path.back();
      if (top.at < top.next.size()) {
        const int k = top.next[top.at++];
        if (state[k] == 1) {
          if (k == top.number) return "the entity " + label(k) + " refers to itself";
          return "the entity " + label(k) + " refers to itself through " + label(top.number);
        }
        if (state[k] == 0) {
          if (path.size() >= static_cast<size_t>(kMaxStepDepth))
            return "the references from " + label(path.front().number) + " run deeper than " +
                   std::to_string(kMaxStepDepth) + " entities, at " + label(k);
          state[k] = 1;
          path.push_back({k, shareds(k)});
        }
        continue;
      }
      int deepest = 0;
      for (int k : top.next) deepest = std::max(deepest, depth[k]);
      depth[top.number] = deepest + 1;
      if (depth[top.number] > kMaxStepDepth)
        return "the references from " + label(top.number) + " run deeper than " + std::to_string(kMaxStepDepth) +
               " entities";
      state[top.number] = 2;
      path.pop_back();
    }
  }
  return {};
}

}  // namespace kvgeom
