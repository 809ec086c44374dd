extends Node
# Builds the workload of tools/make_bench_peer.py from --n= (spinners) and --b= (boxes), with
# 50 triggers and a floor, runs 600 frames and prints per_frame_us= like the game's --stats.

const Spinner = preload("res://spinner.gd")
const FRAMES = 600
var spinners = 2000
var boxes = 200
var frame = 0
var start_us = 0
var trigger_contacts = 0


func _ready():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--n="):
			spinners = int(arg.substr(4))
		elif arg.begins_with("--b="):
			boxes = int(arg.substr(4))
	add_child(body(StaticBody.new(), Vector3(0, 0, 0), Vector3(500, 0.5, 500)))
	for i in range(spinners):
		var spinner = Spatial.new()
		spinner.set_script(Spinner)
		spinner.translation = Vector3(i % 50, 1, i / 50)
		add_child(spinner)
	for i in range(boxes):
		var box = RigidBody.new()
		box.mass = 50
		add_child(body(box, Vector3((i % 20) * 3 - 30, 2 + (i / 20) * 1.5, (i / 20) * 3 - 15),
				Vector3(0.5, 0.5, 0.5)))
	for i in range(50):
		var area = body(Area.new(), Vector3((i % 10) * 6 - 30, 1, (i / 10) * 6 - 15),
				Vector3(1.5, 2, 1.5))
		area.connect("body_entered", self, "_on_trigger_entered")
		add_child(area)


func body(node, at, half_extents):
	var shape = CollisionShape.new()
	shape.shape = BoxShape.new()
	shape.shape.extents = half_extents
	node.add_child(shape)
	node.translation = at
	return node


func _on_trigger_entered(_body):
	trigger_contacts += 1


func _process(_delta):
	if frame == 0:
		start_us = OS.get_ticks_usec()
	frame += 1
	if frame == FRAMES:
		var wall = OS.get_ticks_usec() - start_us
		print("frames=%d wall_us=%d per_frame_us=%.2f" % [FRAMES, wall, wall / float(FRAMES)])
		print("trigger_contacts=%d" % trigger_contacts)
		get_tree().quit()
