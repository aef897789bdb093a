/*
 * One full read-only visit either remembers each record's address and ends the process at the
 * first repeat, or puts each record's name on a line of its own.
 */
#include "traverse/tree_audit.h"

#include <string_view>

#include "allocator/fatal.h"
#include "allocator/heap.h"
#include "traverse/visitor.h"

namespace velk {

namespace {

class SharingAudit : public Visitor<SharingAudit> {
 public:
  void visit_node(std::string_view record, const void* node) {
    if (!seen_.insert(node).second) {
      std::string message = "a ";
      message.append(record);
      message.append(" is reachable from two places in the tree");
      fatal_error(message);
    }
  }

 private:
  FlatHashSet<const void*> seen_;
};

class TreeDump : public Visitor<TreeDump> {
 public:
  void visit_node(std::string_view record, const void*) {
    text.append(record);
    text.push_back('\n');
  }
  std::string text;
};

}  // namespace

void audit_tree(const Program& program) {
  SharingAudit audit;
  audit.visit_program(program);
}

std::string dump_tree(const Program& program) {
  TreeDump dump;
  dump.visit_program(program);
  // The text is a member of the local, not the local itself, so a plain return would copy the
  // whole dump.
  return std::move(dump.text);
}

}  // namespace velk
