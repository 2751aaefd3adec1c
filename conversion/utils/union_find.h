#pragma once

// Sets of indices joined pair by pair, each named by its root.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nimbra::utils {

class UnionFind {
public:
    explicit UnionFind(size_t n) : parent(n)
    {
        for (size_t i = 0; i < n; ++i)
            parent[i] = (int32_t)i;
    }
    int32_t find(int32_t i)
    {
        // Iterative, with every index on the way pointed at the root.
        int32_t root = i;
        while (parent[root] != root)
            root = parent[root];
        while (parent[i] != root) {
            int32_t next = parent[i];
            parent[i] = root;
            i = next;
        }
        return root;
    }
    void join(int32_t i, int32_t j)
    {
        int32_t ri = find(i), rj = find(j);
        if (ri != rj)
            parent[rj] = ri;
    }

private:
    std::vector<int32_t> parent;
};

}  // namespace nimbra::utils
