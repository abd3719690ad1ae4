// Making and reading flattened devicetrees.
#pragma once

#include <map>
#include <vector>

#include "tests/support/bytes.h"

using Properties = std::map<std::string, Bytes>;

struct Node {
    std::string path; // after its parent
    Properties properties;
};

Bytes cells(const std::vector<uint32_t>& values);
Bytes with_nul(const std::string& text);

Node memory_node(const std::vector<uint32_t>& reg, const std::string& path = "/memory");
Bytes make_devicetree(const std::vector<Node>& nodes, int reservation_count = 0);

// Throws when the tree is malformed or has no such node.
Properties read_properties(const Bytes& devicetree, const std::string& path);
int count_reservations(const Bytes& devicetree);
