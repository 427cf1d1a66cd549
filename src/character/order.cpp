// The order in which the levels of the taken skills and spells are computed. A graph leads
// from each level to the levels that read it: through the bonus names its entries give (a
// skill's entry contributes its level) to the skills whose level asks those names, and to the
// skills that default to it. The graph is kept as items are taken and dropped; the order, its
// strongly connected components from the first level to be computed to the last, is worked
// out again (in one linear pass) only when the graph or the list order has changed.

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "character/character.h"
#include "character/internal.h"

namespace character_internal {

namespace {

// Tarjan's bookkeeping, shared by both kinds of vertex.
struct Vertex {
  bool isSlot = false;
  uint32_t index = 0;  // 0: not visited in this pass
  uint32_t low = 0;
  bool onStack = false;
};

struct Node;

// A bonus name, or the level of a skill that others default to: the levels that read it.
struct Slot : Vertex {
  Slot() { isSlot = true; }
  std::vector<Node*> readers;
};

// One taken skill or spell.
struct Node : Vertex {
  TakenItem* item = nullptr;
  // The symbol's lists when the node was linked: a symbol redefined in place is linked again.
  const BonusNode* bonuses = nullptr;
  const DefaultNode* defaults = nullptr;
  const SkillModifierNode* modifiers = nullptr;
  const Symbol* category = nullptr;
  std::vector<Slot*> reads;   // slots whose readers hold this node
  std::vector<Slot*> writes;  // bonus names its level contributes to
  Slot* lends = nullptr;      // skills with a default on its symbol
};

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

struct Graph {
  std::unordered_map<std::string, Slot, StringHash, std::equal_to<>> names;
  std::unordered_map<const Symbol*, Slot> lenders;
  std::unordered_map<const TakenItem*, Node> nodes;
  std::vector<SkillGroup> order;
  bool orderCurrent = false;
};

Graph theGraph;

std::string_view NameKey(std::string_view name) { return name.substr(0, symbolNameCapacity); }

Slot* NameSlot(std::string_view name) {
  std::string_view key = NameKey(name);
  auto found = theGraph.names.find(key);
  if (found == theGraph.names.end()) found = theGraph.names.emplace(std::string(key), Slot{}).first;
  return &found->second;
}

void Reads(Node& node, Slot* slot) {
  // A name read twice (a modifier that repeats the category's bonus) is one edge.
  if (std::find(node.reads.begin(), node.reads.end(), slot) != node.reads.end()) return;
  node.reads.push_back(slot);
  slot->readers.push_back(&node);
}

// The bonus names a level asks for (SkillBonus, the defaults' shared bonuses, "Skill Point
// Bonus" for a mental skill), and the skills it defaults to.
void Link(Node& node) {
  TakenItem* item = node.item;
  const Symbol* symbol = item->symbol;
  node.bonuses = symbol->bonuses;
  node.defaults = DefaultsOf(symbol);
  node.modifiers = ModifiersOf(symbol);
  node.category = symbol->category;
  for (const SkillModifierNode* m = node.modifiers; m; m = m->next)
    if (m->bonus != nullptr) Reads(node, NameSlot(m->bonus->name));
  Reads(node, NameSlot(BonusName(symbol, BonusNameForm::ownBonus)));
  if (symbol->category != nullptr)
    Reads(node, NameSlot(BonusName(symbol->category, BonusNameForm::categoryBonus)));
  if (item->kind == SymbolKind::spell) Reads(node, NameSlot("Spell Bonus"));
  if (item->kind == SymbolKind::skill && IsMental(FieldsOf(symbol, SymbolPart::skill).difficulty))
    Reads(node, NameSlot("Skill Point Bonus"));
  for (const DefaultNode* d = node.defaults; d; d = d->next)
    if (d->target != nullptr) Reads(node, &theGraph.lenders[d->target]);
  for (const BonusNode* e = symbol->bonuses; e; e = e->next)
    if (e->target != nullptr && e->op <= opDivide) {
      Slot* slot = NameSlot(e->target->name);
      if (std::find(node.writes.begin(), node.writes.end(), slot) == node.writes.end())
        node.writes.push_back(slot);
    }
  node.lends = &theGraph.lenders[symbol];
}

void Unlink(Node& node) {
  for (Slot* slot : node.reads) std::erase(slot->readers, &node);
  node.reads.clear();
  node.writes.clear();
  node.lends = nullptr;
}

bool LinkedAsDefined(const Node& node) {
  const Symbol* symbol = node.item->symbol;
  return node.bonuses == symbol->bonuses && node.defaults == DefaultsOf(symbol) &&
         node.modifiers == ModifiersOf(symbol) && node.category == symbol->category;
}

std::size_t SuccessorCount(const Vertex* v) {
  if (v->isSlot) return static_cast<const Slot*>(v)->readers.size();
  const Node* node = static_cast<const Node*>(v);
  return node->writes.size() + (node->lends != nullptr ? 1 : 0);
}

Vertex* Successor(const Vertex* v, std::size_t i) {
  if (v->isSlot) return static_cast<const Slot*>(v)->readers[i];
  const Node* node = static_cast<const Node*>(v);
  return i < node->writes.size() ? static_cast<Vertex*>(node->writes[i]) : node->lends;
}

// Tarjan's strongly connected components, without recursion. A component is finished only
// after every component its levels feed, so the components come out last-computed first.
class Components {
 public:
  explicit Components(std::vector<SkillGroup>& out) : out_(out) {}

  void From(Vertex* root) {
    if (root->index != 0) return;
    Visit(root);
    while (!calls_.empty()) {
      auto [v, next] = calls_.back();
      if (next < SuccessorCount(v)) {
        ++calls_.back().second;
        Vertex* w = Successor(v, next);
        if (w->index == 0) Visit(w);
        else if (w->onStack) v->low = std::min(v->low, w->index);
        continue;
      }
      calls_.pop_back();
      if (!calls_.empty()) {
        Vertex* parent = calls_.back().first;
        parent->low = std::min(parent->low, v->low);
      }
      if (v->low == v->index) Finish(v);
    }
  }

 private:
  void Visit(Vertex* v) {
    v->index = v->low = ++counter_;
    v->onStack = true;
    stack_.push_back(v);
    calls_.emplace_back(v, 0);
  }

  void Finish(Vertex* root) {
    SkillGroup group;
    std::size_t size = 0;
    Vertex* v;
    do {
      v = stack_.back();
      stack_.pop_back();
      v->onStack = false;
      ++size;
      if (!v->isSlot) group.members.push_back(static_cast<Node*>(v)->item);
    } while (v != root);
    if (group.members.empty()) return;
    // Any component of more than one vertex holds a cycle: a level that feeds itself through
    // a bonus name or a default is a component of the skill and that name.
    group.cycle = size > 1;
    out_.push_back(std::move(group));
  }

  std::vector<SkillGroup>& out_;
  std::vector<Vertex*> stack_;
  std::vector<std::pair<Vertex*, std::size_t>> calls_;
  uint32_t counter_ = 0;
};

void ComputeOrder() {
  Graph& graph = theGraph;
  for (auto& [name, slot] : graph.names) slot.index = 0, slot.onStack = false;
  for (auto& [symbol, slot] : graph.lenders) slot.index = 0, slot.onStack = false;
  // List order (skills, then spells), which orders the members of a cycle.
  std::vector<Node*> listed;
  std::unordered_map<const TakenItem*, uint32_t> position;
  for (SymbolKind kind : {SymbolKind::skill, SymbolKind::spell})
    for (TakenNode* t = State().record.taken[static_cast<int>(kind)]; t; t = t->next) {
      auto found = graph.nodes.find(t->item);
      if (found == graph.nodes.end()) continue;
      Node& node = found->second;
      if (!LinkedAsDefined(node)) {
        Unlink(node);
        Link(node);
      }
      node.index = 0;
      node.onStack = false;
      position.emplace(node.item, static_cast<uint32_t>(listed.size()));
      listed.push_back(&node);
    }
  graph.order.clear();
  Components components(graph.order);
  for (Node* node : listed) components.From(node);
  std::reverse(graph.order.begin(), graph.order.end());
  for (SkillGroup& group : graph.order)
    if (group.cycle)
      std::sort(group.members.begin(), group.members.end(),
                [&position](const TakenItem* a, const TakenItem* b) {
                  return position[a] < position[b];
                });
  graph.orderCurrent = true;
}

// A symbol redefined in place (the reader may redefine an item a character holds) changes
// the graph without a take or a drop.
bool GraphAsDefined() {
  for (const auto& [item, node] : theGraph.nodes)
    if (!LinkedAsDefined(node)) return false;
  return true;
}

}  // namespace

void SkillGraphAdded(TakenItem* item) {
  Node& node = theGraph.nodes[item];
  node.item = item;
  Link(node);
  theGraph.orderCurrent = false;
}

void SkillGraphRemoved(const TakenItem* item) {
  auto found = theGraph.nodes.find(item);
  if (found == theGraph.nodes.end()) return;
  Unlink(found->second);
  theGraph.nodes.erase(found);
  theGraph.orderCurrent = false;
}

void SkillOrderStale() { theGraph.orderCurrent = false; }

void ClearSkillGraph() {
  theGraph.nodes.clear();
  theGraph.names.clear();
  theGraph.lenders.clear();
  theGraph.order.clear();
  theGraph.orderCurrent = false;
}

void SwapSkillGraph(std::shared_ptr<void>& stored) {
  if (!stored) stored = std::make_shared<Graph>();
  std::swap(theGraph, *static_cast<Graph*>(stored.get()));
}

const std::vector<SkillGroup>& SkillOrder() {
  if (!theGraph.orderCurrent || !GraphAsDefined()) ComputeOrder();
  return theGraph.order;
}

}  // namespace character_internal
