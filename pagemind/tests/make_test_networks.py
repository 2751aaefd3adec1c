"""Tiny networks for the tests, written with Debian's python3-onnx.

make_test_networks.py OUT
    the networks that use the library's custom operators (domain "Paddle"): adaptive_pool.onnx
    (AdaptivePool2d, max pooling to 2 x 2) and nms.onnx (MultiClassNMS); and stand-ins for the
    image-correction networks: magic_color*.onnx, background*.onnx, contour*.onnx, corner*.onnx.
make_test_networks.py OUT detectors PLAN.json
    object-detector stand-ins, one per entry of PLAN: {"name", "inputs" (2 or 3), "height",
    "width", "rows" (a list of [class, score, x1, y1, x2, y2])}. Input 1 is the image
    [1, 3, height, width]; the others are [1, 2]; output 0 holds the fixed rows.
make_test_networks.py OUT language CLASS
    stand-ins for text-line routing: language.onnx, a classifier answering CLASS (of 10) for every
    line of its batch, and fixed_recogniser.onnx, a recogniser whose output decodes to "xy" with
    the labels x and y (and the space appended) for every line.
"""
import json
import sys

import onnx
from onnx import TensorProto, helper


def save(graph, path):
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 13), helper.make_opsetid("Paddle", 1)])
    model.ir_version = 8
    onnx.save(model, path)


def tensor(name, shape):
    return helper.make_tensor_value_info(name, TensorProto.FLOAT, shape)


def const(name, dims, values):
    return helper.make_tensor(name, TensorProto.FLOAT, dims, [float(v) for v in values])


def fixed(name, input_shape, output_dims, values, path):
    """A network answering fixed values whatever its input (the input still takes part, times 0)."""
    nodes = [helper.make_node("ReduceMean", ["x"], ["mean"], keepdims=0),
             helper.make_node("Mul", ["mean", "zero"], ["nothing"]),
             helper.make_node("Add", ["values", "nothing"], ["y"])]
    save(helper.make_graph(nodes, name, [tensor("x", input_shape)], [tensor("y", output_dims)],
                           [const("values", output_dims, values), const("zero", [], [0])]), path)


def operator_networks(out):
    pool = helper.make_node("AdaptivePool2d", ["x"], ["y"], domain="Paddle", pooling_type="max",
                            output_size=[1, 1, 2, 2])
    save(helper.make_graph([pool], "pool", [tensor("x", [None, 1, 4, 4])], [tensor("y", None)]),
         out + "/adaptive_pool.onnx")

    nms = helper.make_node("MultiClassNMS", ["boxes", "scores"], ["rows", "index", "count"], domain="Paddle",
                           background_label=-1, keep_top_k=4, nms_eta=1.0, nms_threshold=0.5, nms_top_k=-1,
                           normalized=1, score_threshold=0.1)
    save(helper.make_graph([nms], "nms", [tensor("boxes", [1, 3, 4]), tensor("scores", [1, 2, 3])],
                           [tensor("rows", None),
                            helper.make_tensor_value_info("index", TensorProto.INT32, None),
                            helper.make_tensor_value_info("count", TensorProto.INT32, None)]), out + "/nms.onnx")


def correction_networks(out):
    # Magic colour: input x divisor + mean undoes the processor's normalisation, so that a sound
    # patch, blend and resize chain gives the input image back.
    divisors, means = [0.1576, 0.1539, 0.1514], [0.6064, 0.6046, 0.5926]
    nodes = [helper.make_node("Mul", ["x", "divisors"], ["scaled"]), helper.make_node("Add", ["scaled", "means"], ["y"])]
    save(helper.make_graph(nodes, "magic_color", [tensor("x", [1, 3, 256, 256])], [tensor("y", [1, 3, 256, 256])],
                           [const("divisors", [1, 3, 1, 1], divisors), const("means", [1, 3, 1, 1], means)]),
         out + "/magic_color.onnx")
    nodes = [helper.make_node("ReduceMean", ["x"], ["y"], axes=[2], keepdims=1)]
    save(helper.make_graph(nodes, "magic_color_short", [tensor("x", [1, 3, 256, 256])], [tensor("y", [1, 3, 1, 256])]),
         out + "/magic_color_short.onnx")

    # Background: four outputs; the fourth is the input (identity) or its negation; a third
    # variant has only three.
    for name, last in (("background", "Identity"), ("background_negated", "Neg"), ("background_three", None)):
        nodes = [helper.make_node("Identity", ["x"], ["o%d" % i]) for i in range(3)]
        outputs = [tensor("o%d" % i, [1, 3, 32, 320]) for i in range(3)]
        if last:
            nodes.append(helper.make_node(last, ["x"], ["o3"]))
            outputs.append(tensor("o3", [1, 3, 32, 320]))
        save(helper.make_graph(nodes, name, [tensor("x", [1, 3, 32, 320])], outputs), out + "/" + name + ".onnx")

    # Dewarping: the contour network answers four fixed corners (top-left, top-right,
    # bottom-right, bottom-left, as shares of the image); corner networks a fixed point, or
    # points that scatter with the window's content.
    fixed("contour", [1, 3, 32, 32], [1, 8], [0.1, 0.1, 0.9, 0.1, 0.9, 0.9, 0.1, 0.9], out + "/contour.onnx")
    fixed("contour_short", [1, 3, 32, 32], [1, 6], [0.1, 0.1, 0.9, 0.1, 0.9, 0.9], out + "/contour_short.onnx")
    fixed("corner", [1, 3, 32, 32], [1, 2], [0.5, 0.5], out + "/corner.onnx")
    fixed("corner_short", [1, 3, 32, 32], [1, 1], [0.5], out + "/corner_short.onnx")
    nodes = [helper.make_node("ReduceSum", ["x"], ["sum"], keepdims=0),
             helper.make_node("Mul", ["sum", "spread"], ["angle"]),
             helper.make_node("Sin", ["angle"], ["sin"]), helper.make_node("Cos", ["angle"], ["cos"]),
             helper.make_node("Concat", ["sin", "cos"], ["pair"], axis=0),
             helper.make_node("Mul", ["pair", "half"], ["scaled"]),
             helper.make_node("Add", ["scaled", "half"], ["flat"]),
             helper.make_node("Reshape", ["flat", "shape"], ["y"])]
    save(helper.make_graph(nodes, "corner_scattered", [tensor("x", [1, 3, 32, 32])], [tensor("y", [1, 2])],
                           [const("spread", [1], [997.0]), const("half", [1], [0.5]),
                            helper.make_tensor("shape", TensorProto.INT64, [2], [1, 2])]),
         out + "/corner_scattered.onnx")


def detector_networks(out, plan):
    for entry in json.load(open(plan)):
        rows = entry["rows"]
        inputs = [tensor("scale_factor" if entry["inputs"] == 2 else "im_shape", [1, 2]),
                  tensor("image", [1, 3, entry["height"], entry["width"]])]
        if entry["inputs"] == 3:
            inputs.append(tensor("scale_factor", [1, 2]))
        nodes = [helper.make_node("ReduceMean", ["image"], ["mean"], keepdims=0),
                 helper.make_node("Mul", ["mean", "zero"], ["nothing"]),
                 helper.make_node("Add", ["rows", "nothing"], ["detections"])]
        flat = [v for row in rows for v in row]
        save(helper.make_graph(nodes, entry["name"], inputs, [tensor("detections", [len(rows), 6])],
                               [const("rows", [len(rows), 6], flat), const("zero", [], [0])]),
             out + "/" + entry["name"] + ".onnx")


def per_line(name, values_dims, values, path):
    """A network answering the same values for each item of its batch [N, 3, H, W]."""
    nodes = [helper.make_node("ReduceMean", ["x"], ["mean"], axes=[1, 2, 3], keepdims=0),
             helper.make_node("Mul", ["mean", "zero"], ["nothing"]),
             helper.make_node("Unsqueeze", ["nothing", "axes"], ["column"]),
             helper.make_node("Add", ["values", "column"], ["y"])]
    axes = helper.make_tensor("axes", TensorProto.INT64, [len(values_dims) - 1], list(range(1, len(values_dims))))
    save(helper.make_graph(nodes, name, [tensor("x", [None, 3, None, None])], [tensor("y", None)],
                           [const("values", values_dims, values), const("zero", [], [0]), axes]), path)


def language_networks(out, chosen):
    per_line("language", [1, 10], [1.0 if c == chosen else 0.0 for c in range(10)], out + "/language.onnx")
    # Best classes per step: x, blank, y, blank.
    steps = [[0, 1, 0, 0], [1, 0, 0, 0], [0, 0, 1, 0], [1, 0, 0, 0]]
    per_line("recogniser", [1, 4, 4], [v for step in steps for v in step], out + "/fixed_recogniser.onnx")


out = sys.argv[1]
if len(sys.argv) > 3 and sys.argv[2] == "detectors":
    detector_networks(out, sys.argv[3])
elif len(sys.argv) > 3 and sys.argv[2] == "language":
    language_networks(out, int(sys.argv[3]))
else:
    operator_networks(out)
    correction_networks(out)
